// Runs a built-in handler of the function library through the handler
// protocol: arguments in argument cells, the result in a value-stack slot,
// raised errors recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "talvex/builtins.h"
#include "talvex/context.h"
#include "talvex/runtime.h"

namespace fnlib_test {

struct Arg {
  char type = 'U';
  std::string text;
  double number = 0;
  bool nil = false;
  void* ptr = nullptr; // 'A', 'P', 'a': the value pointer itself
};
inline Arg Ptr(char type, void* p) {
  Arg a{type, {}, 0};
  a.ptr = p;
  return a;
}
inline Arg N(double v) { return Arg{'N', {}, v}; }
inline Arg C(std::string s) { return Arg{'C', std::move(s), 0}; }
inline Arg D(std::string s) { return Arg{'D', std::move(s), 0}; }
inline Arg L(bool v) { return Arg{'L', v ? "T" : "F", 0}; }
inline Arg Nil(char type = 'C') { return Arg{type, {}, 0, true}; }

struct Result {
  char type = 'U';
  std::string text; // texts, dates, logicals as stored; numbers with %.10g
  double number = 0;
};

class Harness {
 public:
  Harness() {
    ctx_ = new TEngineContext{};
    ctx_->InterfaceNo = kTalvexInterfaceNo;
    ctx_->VarStore = new TVarStore;
    ctx_->VarStore->ctx = ctx_;
    ctx_->VarStore->names.Append(std::string_view("__null    ,"));
    ctx_->ReportErrors = 1;
    ctx_->DateType = 1;
    ctx_->Decimals = 2;
    ctx_->Setting307 = 30;
    ctx_->QX_ShowError = &Harness::ShowError;
    ctx_->QX_GetErrorText = &Harness::ErrorText;
    current() = this;
  }
  ~Harness() {
    talvex::StackClear(ctx_, 1);
    delete ctx_->VarStore;
    std::free(ctx_->ErrorText1);
    std::free(ctx_->ErrorText2);
    delete ctx_;
    current() = nullptr;
  }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  TEngineContext* ctx() { return ctx_; }

  // Runs the entry `name` with `args`; answers the value left in the target slot.
  Result run(const char* name, std::vector<Arg> args) {
    errors.clear();
    int index = talvex::BuiltinExactIndex(name);
    EXPECT_GE(index, 0) << name;
    if (index < 0) return {};
    const talvex::TBuiltinEntry& e = talvex::Builtin(index);
    EXPECT_NE(e.handler, nullptr) << name << " has no handler";
    if (!e.handler) return {};
    args_ = std::move(args);
    types_.assign(args_.size() + 2, 'U');
    values_.assign(args_.size() + 2, nullptr);
    numbers_.assign(args_.size() + 2, 0);
    for (size_t i = 0; i < args_.size(); ++i) {
      Arg& a = args_[i];
      types_[i + 1] = a.type;
      if (a.nil) continue;
      if (a.ptr) {
        values_[i + 1] = a.ptr;
      } else if (a.type == 'N') {
        numbers_[i + 1] = a.number;
        values_[i + 1] = &numbers_[i + 1];
      } else {
        values_[i + 1] = a.text.data();
      }
    }
    talvex::StackClear(ctx_, 1);
    ctx_->ArgTypes = types_.data();
    ctx_->ArgValues = values_.data();
    ctx_->ArgCount = uint16_t(args_.size());
    ctx_->ResultType = uint8_t(e.resultLetter);
    ctx_->TargetSlot = 1;
    ctx_->RunningEntry = int16_t(index);
    e.handler(ctx_);
    Result r;
    TValueSlot& s = talvex::Slot(ctx_, 1);
    r.type = s.type;
    if (!s.value) return r;
    switch (s.type) {
      case 'N': {
        std::memcpy(&r.number, s.value, sizeof r.number);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", r.number);
        r.text = buf;
        break;
      }
      case 'L': r.text = std::string(1, *static_cast<const char*>(s.value)); break;
      case 'C':
      case 'D': r.text = static_cast<const char*>(s.value); break;
      default: break;
    }
    return r;
  }

  // Errors raised during the last run: code and first detail text.
  std::vector<std::pair<int, std::string>> errors;
  // Message texts the host answers (code -> text); others answer nil.
  std::vector<std::pair<int, std::string>> messages;

 private:
  static Harness*& current() {
    static Harness* h = nullptr;
    return h;
  }
  static void ShowError(TEngineContext*, int32_t code, const char* message, const char*, QXObject, QXObject, QXObject) {
    if (current()) current()->errors.emplace_back(code, message ? message : "");
  }
  static const char* ErrorText(TEngineContext*, int32_t code) {
    if (!current()) return nullptr;
    for (auto& m : current()->messages)
      if (m.first == code) return m.second.c_str();
    return nullptr;
  }

  TEngineContext* ctx_;
  std::vector<Arg> args_;
  std::vector<char> types_;
  std::vector<void*> values_;
  std::vector<double> numbers_;
};

// One row of a results table: a built-in, its arguments, the result type
// and result text expected.
struct ResultCase {
  const char* name;
  std::vector<Arg> args;
  char type;
  const char* want;
};

// Runs each row and expects its result; with `noErrors`, also that the row
// raised nothing.
inline void ExpectResults(Harness& h, const std::vector<ResultCase>& cases, bool noErrors = true) {
  for (const auto& c : cases) {
    std::string label = c.name;
    if (!c.args.empty()) label += " " + c.args[0].text;
    Result r = h.run(c.name, c.args);
    EXPECT_EQ(r.type, c.type) << label << " (" << c.args.size() << " args)";
    EXPECT_EQ(r.text, c.want) << label;
    if (noErrors) {
      EXPECT_TRUE(h.errors.empty()) << label << " raised " << (h.errors.empty() ? 0 : h.errors[0].first);
    }
  }
}

// Runs a built-in that must raise exactly one error, with this code and
// detail text; answers its result.
inline Result RunExpectingError(Harness& h, const char* name, const std::vector<Arg>& args, int code,
                                const char* detail) {
  Result r = h.run(name, args);
  EXPECT_EQ(h.errors.size(), 1u) << name;
  if (h.errors.size() != 1) return r;
  EXPECT_EQ(h.errors[0].first, code) << name;
  EXPECT_EQ(h.errors[0].second, detail) << name;
  return r;
}

} // namespace fnlib_test
