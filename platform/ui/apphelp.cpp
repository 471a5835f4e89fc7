// Help requests of the application: OnHelp handlers first, then the help file opened at the
// topic through the help opener (the desktop by default).
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/forms.h"
#include "uiprivate.h"

// Turns a help request into a file URL and passes it to an opener. HelpContext, HelpJump and
// HelpKeyword each pack their argument into a command and a Data value for HelpCommand. There an
// event handler has the first say; if it leaves the CallHelp flag true, the current help file is
// chosen, HelpUrl builds the address, and HelpOpener, or PlatformOpenUrl when none is set, opens
// it. Data is a number for context commands and a pointer to a C string for key and jump commands,
// so command and Data must match.
THelpOpener HelpOpener;

bool OpenUrl(const std::string& Url) { return HelpOpener ? HelpOpener(Url) : PlatformOpenUrl(Url); }

namespace {

// Folds ASCII letters only, so the result doesn't depend on the locale and UTF-8 bytes pass
// unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Percent-encoding of a URL part; unreserved characters stay.
std::string Encode(const std::string& s, bool path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: as a negative char, c >> 4 would index before the start of hex. A
  // space (0x20) becomes %20.
  for (unsigned char c : s) {
    // A slash stays only in a path; in a topic or key it becomes %2F.
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '.' || c == '~' || (path && c == '/');
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string AbsolutePath(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  char buf[4096];
  // If the working directory can't be read, the relative name is returned as it is.
  if (!getcwd(buf, sizeof buf)) return file;
  return std::string(buf) + "/" + file;
}

// The topic of a jump command: 'JumpID("file","topic")' or the topic alone.
std::string JumpTopic(const std::string& cmd) {
  size_t open = cmd.find('(');
  // The name is compared without case. Any other text with a parenthesis, such as 'setup (basic)',
  // is taken whole as the topic.
  if (open == std::string::npos || Lower(cmd.substr(0, open)) != "jumpid") return cmd;
  size_t close = cmd.rfind(')');
  std::string args = cmd.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  // Splits at the last comma, so commas in the file part do no harm: '"a,b","intro"' gives
  // '"intro"', and trimming leaves intro. The file part is dropped.
  size_t comma = args.rfind(',');
  std::string topic = comma == std::string::npos ? args : args.substr(comma + 1);
  while (!topic.empty() && (topic.front() == ' ' || topic.front() == '"')) topic.erase(0, 1);
  while (!topic.empty() && (topic.back() == ' ' || topic.back() == '"')) topic.pop_back();
  return topic;
}

} // namespace

std::string HelpUrl(const std::string& HelpFile, uint16_t Command, intptr_t Data) {
  if (HelpFile.empty()) return {};
  struct stat st;
  // An empty result means there is nothing to open. A missing file or a directory ends here.
  if (stat(HelpFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  std::string ext;
  size_t dot = HelpFile.rfind('.');
  // A dot followed by a slash belongs to a directory: '/docs.v2/manual' has no extension, while
  // 'Guide.HTM' gives htm.
  if (dot != std::string::npos && HelpFile.find('/', dot) == std::string::npos) ext = Lower(HelpFile.substr(dot + 1));
  bool html = ext == "html" || ext == "htm";
  bool pdf = ext == "pdf";
  std::string url = "file://" + Encode(AbsolutePath(HelpFile), true);
  // Only the string commands may read through this pointer; for a context command the same bits
  // are a plain number.
  const char* text = reinterpret_cast<const char*>(Data);
  switch (Command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      // Topics are anchors named by their number (named destinations in a PDF file).
      if (html)
        url += "#" + std::to_string(int(Data));
      else if (pdf)
        url += "#nameddest=" + std::to_string(int(Data));
      return url;
    case HELP_KEY:
    case HELP_PARTIALKEY: {
      std::string key = text ? text : "";
      if (key.empty()) return url;
      if (html)
        url += "?search=" + Encode(key, false);
      else if (pdf)
        url += "#search=" + Encode(key, false);
      return url;
    }
    case HELP_COMMAND: {
      std::string topic = JumpTopic(text ? text : "");
      if (!topic.empty() && html)
        url += "#" + Encode(topic, false);
      else if (!topic.empty() && pdf)
        url += "#nameddest=" + Encode(topic, false);
      return url;
    }
    case HELP_CONTENTS:
    case HELP_FINDER:
    case HELP_FORCEFILE: return url;
    default:
      // HELP_QUIT and the window commands open nothing.
      return {};
  }
}

std::string TApplication::CurrentHelpFile() const {
  TCustomForm* f = Screen ? Screen->ActiveCustomForm() : nullptr;
  // The active form's own help file takes precedence over the application's.
  if (f && !f->HelpFile().empty()) return f->HelpFile();
  return FHelpFile;
}

bool TApplication::DoOnHelp(int Command, intptr_t Data, bool& CallHelp) {
  TCustomForm* f = Screen ? Screen->ActiveCustomForm() : nullptr;
  // Only one handler is asked: a form with a handler keeps the application's from running, even if
  // it leaves CallHelp true.
  if (f && f->OnHelp) return f->OnHelp(uint16_t(Command), Data, CallHelp);
  if (OnHelp) return OnHelp(uint16_t(Command), Data, CallHelp);
  return false;
}

bool TApplication::HelpCommand(int Command, intptr_t Data) {
  bool callHelp = true;
  bool result = DoOnHelp(Command, Data, callHelp);
  if (!callHelp) return result;
  std::string file = CurrentHelpFile();
  // Must come before HelpUrl, which returns an empty URL for this command and would turn the
  // answer into false.
  if (Command == HELP_QUIT) return !file.empty(); // nothing stays open to close
  std::string url = HelpUrl(file, uint16_t(Command), Data);
  if (url.empty()) return false;
  return HelpOpener ? HelpOpener(url) : PlatformOpenUrl(url);
}

bool TApplication::HelpContext(int Context) { return HelpCommand(HELP_CONTEXT, Context); }

bool TApplication::HelpJump(const std::string& JumpID) {
  // The buffer lives only until HelpCommand returns, so a handler must copy the text if it wants
  // to keep it.
  std::string cmd = "JumpID(\"\",\"" + JumpID + "\")";
  return HelpCommand(HELP_COMMAND, intptr_t(cmd.c_str()));
}

bool TApplication::HelpKeyword(const std::string& Keyword) { return HelpCommand(HELP_KEY, intptr_t(Keyword.c_str())); }
