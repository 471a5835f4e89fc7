// Automation objects over the session bus: an object is a service's object
// path, its members are those its introspection lists (outside the bus's own
// interfaces), arguments are typed by the members' signatures, properties go
// through org.freedesktop.DBus.Properties. Values the peer sends are only
// converted to variants: an object path becomes another object of the same
// service, and file descriptors are refused in both directions.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>

#include "dispatch/dispatch.h"

namespace qxdispatch {

namespace {

// Calls block the calling thread, so this is also the longest a silent server can hold up the
// program in one call.
constexpr int kCallTimeoutMs = 25000;
// Deeper values than the bus itself allows are refused.
constexpr int kMaxDepth = 64;

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// S and Q convert between QString and UTF-8 std::string, the form used by the rest of the program.
std::string S(const QString& Q) { return Q.toStdString(); }
QString Q(const std::string& S) { return QString::fromStdString(S); }

// Being noreturn lets functions with a result, such as Invoke and OwnType, end in Fail or Mismatch
// without a return statement.
[[noreturn]] void Fail(const std::string& Description, int32_t Code, const std::string& Source = "") {
  throw EOleException(Description, Code, Source);
}
[[noreturn]] void Mismatch() { Fail("Type mismatch.", DISP_E_TYPEMISMATCH); }

// Raises when there is no connection, so callers can use the result without checking it.
QDBusConnection Bus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) Fail("The session bus cannot be reached.", CO_E_CLASSSTRING, S(bus.lastError().name()));
  return bus;
}

// ---- Names -----------------------------------------------------------------------------------

bool IsNameChar(QChar C, bool Dash) {
  // Plain ASCII ranges are tested because bus names allow nothing else; QChar's own letter test
  // would also accept accented letters.
  const char16_t c = C.unicode();
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || (Dash && c == '-');
}

// Dotted names of at least two elements, none starting with a digit.
bool IsDottedName(const QString& N, bool Dash) {
  if (N.isEmpty() || N.size() > 255) return false;
  const QStringList parts = N.split(u'.');
  // A single word such as "calc" is refused here. In the loop, the empty test has to precede p[0],
  // since "a..b" yields an empty element.
  if (parts.size() < 2) return false;
  for (const QString& p : parts) {
    if (p.isEmpty() || p[0].isDigit()) return false;
    for (QChar c : p)
      if (!IsNameChar(c, Dash)) return false;
  }
  return true;
}

bool IsObjectPath(const QString& P) {
  if (P == u"/") return true;
  // The root "/" was accepted above as the one path that may end in a slash.
  if (!P.startsWith(u'/') || P.endsWith(u'/')) return false;
  // Dropping the leading slash makes "/a/b" split into a and b; a doubled slash leaves an empty
  // element and is refused.
  const QStringList parts = P.mid(1).split(u'/');
  for (const QString& p : parts) {
    if (p.isEmpty()) return false;
    for (QChar c : p)
      if (!IsNameChar(c, false)) return false;
  }
  return true;
}

// ---- Signatures ------------------------------------------------------------------------------

bool IsBasicCode(QChar C) { return QStringView(u"ybnqiuxtdsogh").contains(C); }

// The length of the complete type at From; 0 when there is none.
int TypeLength(const QString& Sig, int From, int Depth = 0) {
  // Also ends the recursion when the signature stops short, for example after a lone "a".
  if (From >= Sig.size() || Depth > kMaxDepth) return 0;
  const QChar c = Sig[From];
  // Descriptors (h) count as a readable type, so a method that takes one is still listed; the call
  // itself is refused later, in ToBus.
  if (IsBasicCode(c) || c == u'v') return 1;
  if (c == u'a') {
    // A dictionary, as in "a{sv}": the key is at From + 2 and must be basic, the value starts at
    // From + 3. With a value length of 1 the closing brace is expected at From + 4, and the result
    // is 1 + 4 = 5, the 4 being a, both braces and the key.
    if (From + 1 < Sig.size() && Sig[From + 1] == u'{') {
      if (From + 2 >= Sig.size() || !IsBasicCode(Sig[From + 2])) return 0;
      const int value = TypeLength(Sig, From + 3, Depth + 1);
      if (!value || From + 3 + value >= Sig.size() || Sig[From + 3 + value] != u'}') return 0;
      return value + 4;
    }
    // An array is one longer than its element: for "aas" the inner call gives 2 and this one 3.
    const int element = TypeLength(Sig, From + 1, Depth + 1);
    return element ? element + 1 : 0;
  }
  if (c == u'(') {
    // Steps over the fields up to the closing bracket: for "(is)" at 0, at moves from 1 to 3 and
    // the length is 4. An unclosed or empty structure gives 0.
    int at = From + 1;
    while (at < Sig.size() && Sig[at] != u')') {
      const int n = TypeLength(Sig, at, Depth + 1);
      if (!n) return 0;
      at += n;
    }
    if (at >= Sig.size() || at == From + 1) return 0;
    return at - From + 1;
  }
  // A dictionary entry outside an array ends up here as well, since braces are accepted only right
  // after an a.
  return 0;
}

// The one type must fill the text: "ii" has length 1 at position 0 but size 2, so it is refused.
bool IsOneType(const QString& Sig) { return !Sig.isEmpty() && TypeLength(Sig, 0) == Sig.size(); }

// A signature may hold several types or none, so an empty one is accepted. TypeLength gives 0 for
// failure, and returning on it also keeps the loop from standing still.
bool IsSignature(const QString& Sig) {
  for (int at = 0; at < Sig.size();) {
    const int n = TypeLength(Sig, at);
    if (!n) return false;
    at += n;
  }
  return Sig.size() <= 255;
}

// ---- Members ---------------------------------------------------------------------------------

struct TMember {
  // One entry can be both a method and a property when the two share a name. That is why each side
  // has its own flag and its own interface: they may come from different interfaces.
  QString Name;
  QString Interface;
  bool IsMethod = false;
  // One complete type per input argument, in call order; Invoke requires exactly as many
  // arguments.
  QStringList In;
  int OutCount = 0;
  bool IsProperty = false;
  QString PropertyInterface;
  QString PropertyType;
  bool Readable = false;
  bool Writable = false;
};

class TDBusObject;

// Declared ahead because TDBusObject's Invoke calls it, while its body creates TDBusObject and
// must follow the class.
Variant FromBus(const QVariant& V, const QString& Service, int Depth);

// The members of an introspection text, in the order listed: interfaces of the
// bus itself and of nested nodes are left out; Interface, when given, is the
// one interface taken.
std::vector<TMember> ParseIntrospection(const QString& Xml, const QString& Interface, bool& InterfaceFound) {
  std::vector<TMember> members;
  InterfaceFound = false;
  // Finds an entry by exact name. The pointer leads into the vector and is stale after the next
  // push_back.
  auto find = [&](const QString& Name) -> TMember* {
    for (TMember& m : members)
      if (m.Name == Name) return &m;
    return nullptr;
  };
  QXmlStreamReader xml(Xml);
  // The object's own node is depth 1. Child nodes are deeper, so the depth tests below skip their
  // interfaces.
  int nodeDepth = 0;
  QString iface;
  bool taken = false;
  // Set only between a method's start and end tags, so the arguments of a signal, which use the
  // same element name, are passed over.
  TMember* method = nullptr;
  bool methodValid = false;
  TMember current;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    if (t == QXmlStreamReader::StartElement) {
      const auto name = xml.name();
      const QXmlStreamAttributes a = xml.attributes();
      if (name == u"node") {
        ++nodeDepth;
      } else if (nodeDepth == 1 && name == u"interface") {
        iface = a.value(QStringLiteral("name")).toString();
        // The bus's own interfaces stay out even when Interface names one of them; InterfaceFound
        // then remains false and Introspect fails.
        taken = !iface.startsWith(u"org.freedesktop.DBus.") && (Interface.isEmpty() || iface == Interface);
        if (taken) InterfaceFound = true;
      } else if (nodeDepth == 1 && taken && name == u"method") {
        current = TMember{};
        current.Name = a.value(QStringLiteral("name")).toString();
        current.Interface = iface;
        current.IsMethod = true;
        // The method is gathered in current and joins the list at its end tag, because its
        // arguments follow as separate elements.
        method = &current;
        methodValid = !current.Name.isEmpty();
      } else if (nodeDepth == 1 && taken && name == u"arg" && method) {
        const QString type = a.value(QStringLiteral("type")).toString();
        if (!IsOneType(type)) methodValid = false;
        // Arguments without a direction count as input, the default for methods in introspection
        // data.
        if (a.value(QStringLiteral("direction")) == u"out")
          ++current.OutCount;
        else
          current.In << type;
      } else if (nodeDepth == 1 && taken && name == u"property") {
        const QString pname = a.value(QStringLiteral("name")).toString();
        const QString type = a.value(QStringLiteral("type")).toString();
        const auto access = a.value(QStringLiteral("access"));
        if (pname.isEmpty() || !IsOneType(type)) continue;
        TMember* m = find(pname);
        // The first property of a name wins; a later interface cannot replace it. If the entry so
        // far is a method, the property side is added to it below.
        if (m && m->IsProperty) continue;
        if (!m) {
          members.push_back(TMember{});
          m = &members.back();
          m->Name = pname;
        }
        m->IsProperty = true;
        m->PropertyInterface = iface;
        m->PropertyType = type;
        // With access missing or unknown, both flags stay false and Invoke neither reads nor
        // writes the property.
        m->Readable = access == u"read" || access == u"readwrite";
        m->Writable = access == u"write" || access == u"readwrite";
      }
    } else if (t == QXmlStreamReader::EndElement) {
      const auto name = xml.name();
      if (name == u"node") {
        --nodeDepth;
      } else if (name == u"method" && method) {
        // A method whose argument types cannot be read is not offered.
        if (methodValid) {
          // As with properties, the first method of a name is kept. An entry that is only a
          // property so far gains the method side without losing its own interface and type.
          TMember* m = find(current.Name);
          if (!m) {
            members.push_back(current);
          } else if (!m->IsMethod) {
            m->IsMethod = true;
            m->Interface = current.Interface;
            m->In = current.In;
            m->OutCount = current.OutCount;
          }
        }
        method = nullptr;
      } else if (name == u"interface") {
        taken = false;
      }
    }
  }
  // The reader also stops at an error, so a text cut off midway is noticed here and the members
  // found so far are dropped.
  if (xml.hasError()) Fail("The object's description cannot be read: " + S(xml.errorString()), CO_E_CLASSSTRING);
  return members;
}

class TDBusObject : public IDispatch {
 public:
  // Sends nothing. Objects made from returned paths therefore cost no call until a member is first
  // looked up or invoked.
  TDBusObject(QString Service, QString Path, QString Interface)
      : FService(std::move(Service)), FPath(std::move(Path)), FInterface(std::move(Interface)) {}

  const QString& Service() const { return FService; }
  const QString& Path() const { return FPath; }

  void Introspect() {
    // The flag is set as the last step, so a failed attempt is repeated on the next use, and a
    // successful one is never repeated.
    if (FIntrospected) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        FService, FPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage reply = Send(call);
    // The reply must be exactly one string before it is parsed; the peer may send anything.
    if (reply.arguments().size() != 1 || reply.arguments()[0].metaType() != QMetaType::fromType<QString>())
      Fail("The object's description cannot be read.", CO_E_CLASSSTRING);
    bool found = false;
    FMembers = ParseIntrospection(reply.arguments()[0].toString(), FInterface, found);
    // Without a requested interface an object with no members passes here; CreateOleObject tests
    // for that itself.
    if (!FInterface.isEmpty() && !found)
      Fail("The object " + S(FPath) + " has no interface " + S(FInterface) + ".", CO_E_CLASSSTRING);
    FIntrospected = true;
  }

  // Says something only after Introspect has succeeded; before that the list is empty in any case.
  bool Empty() const { return FMembers.empty(); }

  bool GetIDOfName(const std::string& Name, TDispId& Id) override {
    Introspect();
    const QString name = Q(Name);
    // Two passes, both ending at the first hit. With members Open and open in that order, "open"
    // gives 1 by exact match and "OPEN" gives 0 by the second pass. The identifier is the index in
    // FMembers, which stays valid because the list is not rebuilt after a successful
    // introspection.
    Id = DISPID_UNKNOWN;
    for (size_t i = 0; i < FMembers.size() && Id < 0; ++i)
      if (FMembers[i].Name == name) Id = TDispId(i);
    for (size_t i = 0; i < FMembers.size() && Id < 0; ++i)
      if (FMembers[i].Name.compare(name, Qt::CaseInsensitive) == 0) Id = TDispId(i);
    return Id >= 0;
  }

  Variant Invoke(TDispId Id, uint16_t Flags, const std::vector<Variant>& Args) override {
    Introspect();
    // The negative test comes first, as DISPID_UNKNOWN cast to size_t would be a huge number.
    if (Id < 0 || size_t(Id) >= FMembers.size()) Fail("Member not found.", DISP_E_MEMBERNOTFOUND);
    const TMember& m = FMembers[size_t(Id)];
    // The order decides when several flags are given: with method and get together, a name that is
    // both is called, and one that is only a property is read.
    if ((Flags & DISPATCH_METHOD) && m.IsMethod) {
      // There are no optional or default arguments, so a differing count is refused before
      // anything is sent.
      if (Args.size() != size_t(m.In.size())) Fail("Invalid number of parameters.", DISP_E_BADPARAMCOUNT);
      QDBusMessage call = QDBusMessage::createMethodCall(FService, FPath, m.Interface, m.Name);
      QList<QVariant> args;
      for (size_t i = 0; i < Args.size(); ++i) args << ToBus(Args[i], m.In[qsizetype(i)], 0);
      call.setArguments(args);
      const QList<QVariant> out = Send(call).arguments();
      // No result gives an empty variant, one result comes back as itself, and several become an
      // array from 0 in the order the server returned them.
      if (out.isEmpty()) return Variant();
      if (out.size() == 1) return FromBus(out[0], FService, 0);
      Variant all = VarArrayCreate(0, int(out.size()) - 1, varVariant);
      for (qsizetype i = 0; i < out.size(); ++i) all.PutElement(int(i), FromBus(out[i], FService, 0));
      return all;
    }
    if ((Flags & DISPATCH_PROPERTYGET) && m.IsProperty && m.Readable) {
      if (!Args.empty()) Fail("Invalid number of parameters.", DISP_E_BADPARAMCOUNT);
      QDBusMessage call = QDBusMessage::createMethodCall(FService, FPath, kPropertiesInterface, QStringLiteral("Get"));
      // Get takes the interface and the property name; it has to be PropertyInterface, since
      // Interface belongs to the method side of the entry.
      call.setArguments({m.PropertyInterface, m.Name});
      const QList<QVariant> out = Send(call).arguments();
      if (out.size() != 1) Mismatch();
      return FromBus(out[0], FService, 0);
    }
    if ((Flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && m.IsProperty && m.Writable) {
      if (Args.size() != 1) Fail("Invalid number of parameters.", DISP_E_BADPARAMCOUNT);
      QDBusMessage call = QDBusMessage::createMethodCall(FService, FPath, kPropertiesInterface, QStringLiteral("Set"));
      // The value is converted to the declared type first and wrapped afterwards, because Set
      // expects a variant. Wrapping by OwnType would send an int where the property may need a
      // byte.
      call.setArguments(
          {m.PropertyInterface, m.Name, QVariant::fromValue(QDBusVariant(ToBus(Args[0], m.PropertyType, 0)))});
      Send(call);
      return Variant();
    }
    // Also reached for a member that exists but does not allow the requested use, such as writing
    // a read-only property.
    Fail("Member not found.", DISP_E_MEMBERNOTFOUND);
  }

  static QDBusMessage Send(const QDBusMessage& Call) {
    const QDBusMessage reply = Bus().call(Call, QDBus::Block, kCallTimeoutMs);
    // A call that times out or cannot be delivered arrives as an error message too, so it raises
    // here with the bus error name as its source.
    if (reply.type() == QDBusMessage::ErrorMessage)
      Fail(S(reply.errorMessage()), DISP_E_EXCEPTION, S(reply.errorName()));
    if (reply.type() != QDBusMessage::ReplyMessage) Fail("The server did not answer.", DISP_E_EXCEPTION);
    return reply;
  }

  // The language's value as the bus type Type.
  QVariant ToBus(const Variant& V, const QString& Type, int Depth) const {
    // Depth grows with each nested array or variant, which bounds the recursion for deeply nested
    // values.
    if (Type.isEmpty() || Depth > kMaxDepth) Mismatch();
    // Failed variant conversions raise EVariantError; turning them into Mismatch gives callers the
    // EOleException they are promised.
    try {
      const QChar c = Type[0];
      // Whole-number kinds are taken as int64 directly, as a detour through double would lose
      // digits beyond 53 bits. Other kinds are rounded, with halves going to the even number by
      // default: 2.5 gives 2 and 3.5 gives 4. The range is then checked, so 300 for a byte is
      // refused instead of being cut to 44.
      auto integer = [&](int64_t Low, int64_t High) -> int64_t {
        const uint16_t t = V.VarType();
        const bool whole = t == varSmallint || t == varInteger || t == varShortInt || t == varByte || t == varWord ||
                           t == varLongWord || t == varInt64 || t == varBoolean;
        int64_t n = 0;
        if (whole) {
          n = V.AsInt64();
        } else {
          const double d = std::nearbyint(V.AsDouble());
          // Checked before the cast, because converting a double outside the int64 range is
          // undefined; infinities and NaN are refused too.
          if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) Mismatch();
          n = int64_t(d);
        }
        if (n < Low || n > High) Mismatch();
        return n;
      };
      switch (c.unicode()) {
        case 'y': return QVariant::fromValue(uchar(integer(0, 255)));
        case 'b': return QVariant::fromValue(V.AsBoolean());
        case 'n': return QVariant::fromValue(short(integer(INT16_MIN, INT16_MAX)));
        case 'q': return QVariant::fromValue(ushort(integer(0, UINT16_MAX)));
        case 'i': return QVariant::fromValue(int(integer(INT32_MIN, INT32_MAX)));
        case 'u': return QVariant::fromValue(uint(integer(0, UINT32_MAX)));
        case 'x': return QVariant::fromValue(qlonglong(integer(INT64_MIN, INT64_MAX)));
        // The upper limit is INT64_MAX, not the full unsigned range, because the number passes
        // through int64.
        case 't': return QVariant::fromValue(qulonglong(integer(0, INT64_MAX)));
        case 'd': return QVariant::fromValue(V.AsDouble());
        case 's': return QVariant::fromValue(Q(V.AsString()));
        case 'o': {
          // An object of this service goes as its path.
          if (TDispatchRef d = VariantDispatch(V)) {
            auto* o = dynamic_cast<TDBusObject*>(d.get());
            // A path has meaning only within its own service, so an object of another service is
            // refused.
            if (!o || o->FService != FService) Mismatch();
            return QVariant::fromValue(QDBusObjectPath(o->FPath));
          }
          const QString path = Q(V.AsString());
          if (!IsObjectPath(path)) Mismatch();
          return QVariant::fromValue(QDBusObjectPath(path));
        }
        case 'g': {
          const QString sig = Q(V.AsString());
          if (!IsSignature(sig)) Mismatch();
          return QVariant::fromValue(QDBusSignature(sig));
        }
        // The member leaves the type open, so the value's own kind decides it, one level deeper.
        case 'v': return QVariant::fromValue(QDBusVariant(ToBus(V, OwnType(V), Depth + 1)));
        // Removes the leading a, so "as" passes on the element type "s".
        case 'a': return ArrayToBus(V, Type.mid(1), Depth);
        default: Mismatch(); // file descriptors, structures
      }
    } catch (const EVariantError&) { Mismatch(); }
  }

  // The bus type a value of its own kind goes as inside a variant.
  static QString OwnType(const Variant& V) {
    // An array goes as an array of variants, which lets elements of different kinds travel
    // together.
    if (V.IsArray()) return QStringLiteral("av");
    switch (V.VarType()) {
      case varString:
      case varOleStr: return QStringLiteral("s");
      case varBoolean: return QStringLiteral("b");
      case varSmallint:
      case varInteger:
      case varShortInt:
      case varByte:
      // The smaller integer kinds are all sent as 32-bit int, which holds their full ranges,
      // including 65535 for a word.
      case varWord: return QStringLiteral("i");
      case varLongWord: return QStringLiteral("u");
      case varInt64: return QStringLiteral("x");
      case varSingle:
      case varDouble:
      case varCurrency:
      case varDate: return QStringLiteral("d");
      case varDispatch: return QStringLiteral("o");
      // Empty and null values have no bus type, so they cannot be sent inside a variant.
      default: Mismatch();
    }
  }

  QVariant ArrayToBus(const Variant& V, const QString& Element, int Depth) const {
    // A string is accepted for a byte array and its bytes are sent as they are; any other element
    // type needs a real array.
    if (Element == u"y" && !V.IsArray())
      return QVariant::fromValue(V.AsString().empty() ? QByteArray() : QByteArray::fromStdString(V.AsString()));
    if (!V.IsArray()) Mismatch();
    const std::vector<Variant> items = ArgumentList(V);
    // Builds a list with the exact C++ element type, because Qt derives the wire signature from
    // it, even for an empty list. The pointer argument is never read; it only names T.
    auto list = [&]<class T>(T*) {
      QList<T> out;
      for (const Variant& e : items) out << ToBus(e, Element, Depth + 1).template value<T>();
      return QVariant::fromValue(out);
    };
    // Bytes go into a QByteArray, the type Qt sends as "ay"; likewise the next two cases use Qt's
    // own types for "as" and "av".
    if (Element == u"y") {
      QByteArray out;
      for (const Variant& e : items) out.append(char(ToBus(e, Element, Depth + 1).value<uchar>()));
      return QVariant::fromValue(out);
    }
    if (Element == u"s") {
      QStringList out;
      for (const Variant& e : items) out << ToBus(e, Element, Depth + 1).toString();
      return QVariant::fromValue(out);
    }
    if (Element == u"v") {
      QVariantList out;
      for (const Variant& e : items) out << ToBus(e, Element, Depth + 1);
      return QVariant::fromValue(out);
    }
    // An element type of more than one character, such as "ai" or "(ii)", becomes 0 and falls to
    // the default.
    switch (Element.size() == 1 ? Element[0].unicode() : 0) {
      case 'b': return list(static_cast<bool*>(nullptr));
      case 'n': return list(static_cast<short*>(nullptr));
      case 'q': return list(static_cast<ushort*>(nullptr));
      case 'i': return list(static_cast<int*>(nullptr));
      case 'u': return list(static_cast<uint*>(nullptr));
      case 'x': return list(static_cast<qlonglong*>(nullptr));
      case 't': return list(static_cast<qulonglong*>(nullptr));
      case 'd': return list(static_cast<double*>(nullptr));
      case 'o': return list(static_cast<QDBusObjectPath*>(nullptr));
      default: Mismatch(); // arrays of arrays, structures and dictionaries
    }
  }

 private:
  // An empty FInterface means that members of all the object's listed interfaces are taken, apart
  // from the bus's own.
  QString FService, FPath, FInterface;
  bool FIntrospected = false;
  std::vector<TMember> FMembers;
};

Variant ArrayVariant(const std::vector<Variant>& Items) {
  // With no items the bounds are 0 and -1, an array without elements, so an empty list from the
  // peer stays distinct from no value.
  Variant out = VarArrayCreate(0, int(Items.size()) - 1, varVariant);
  for (size_t i = 0; i < Items.size(); ++i) out.PutElement(int(i), Items[i]);
  return out;
}

Variant FromArgument(const QDBusArgument& A, const QString& Service, int Depth) {
  if (Depth > kMaxDepth) Mismatch();
  std::vector<Variant> items;
  // The argument is read like a stream: each branch consumes exactly one value, so the caller's
  // atEnd loop moves on to the next one.
  switch (A.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType: return FromBus(A.asVariant(), Service, Depth + 1);
    case QDBusArgument::ArrayType:
      A.beginArray();
      while (!A.atEnd()) items.push_back(FromArgument(A, Service, Depth + 1));
      A.endArray();
      return ArrayVariant(items);
    // A structure becomes an array just as a list does, so the difference is lost to the caller.
    case QDBusArgument::StructureType:
      A.beginStructure();
      while (!A.atEnd()) items.push_back(FromArgument(A, Service, Depth + 1));
      A.endStructure();
      return ArrayVariant(items);
    case QDBusArgument::MapType:
      // A dictionary: its entries as pairs of key and value.
      A.beginMap();
      while (!A.atEnd()) {
        // The key has to be read before the value, in stream order. A dictionary with the single
        // entry a = 1 becomes an array holding one pair, (a, 1).
        A.beginMapEntry();
        Variant key = FromArgument(A, Service, Depth + 1);
        Variant value = FromArgument(A, Service, Depth + 1);
        A.endMapEntry();
        items.push_back(VarArrayOf({key, value}));
      }
      A.endMap();
      return ArrayVariant(items);
    default: Mismatch();
  }
}

// What the peer sent, as a variant; an object path is another object of the service.
Variant FromBus(const QVariant& V, const QString& Service, int Depth) {
  // Steps between FromBus and FromArgument count as well, so values that alternate variants and
  // arrays reach the limit at fewer than kMaxDepth visible levels.
  if (Depth > kMaxDepth) Mismatch();
  const QMetaType t = V.metaType();
  // Qt delivers types it has no ready conversion for, such as structures and dictionaries, as an
  // unread argument that must be taken apart here.
  if (t == QMetaType::fromType<QDBusArgument>()) return FromArgument(V.value<QDBusArgument>(), Service, Depth + 1);
  if (t == QMetaType::fromType<QDBusVariant>()) return FromBus(V.value<QDBusVariant>().variant(), Service, Depth + 1);
  if (t == QMetaType::fromType<QDBusObjectPath>())
    return DispatchVariant(std::make_shared<TDBusObject>(Service, V.value<QDBusObjectPath>().path(), QString()));
  if (t == QMetaType::fromType<QDBusSignature>()) return Variant(S(V.value<QDBusSignature>().signature()));
  if (t == QMetaType::fromType<QStringList>()) {
    std::vector<Variant> items;
    for (const QString& s : V.toStringList()) items.emplace_back(S(s));
    return ArrayVariant(items);
  }
  if (t == QMetaType::fromType<QByteArray>()) {
    const QByteArray b = V.toByteArray();
    return VarArrayOfBytes(0, b.constData(), size_t(b.size()));
  }
  switch (t.id()) {
    case QMetaType::Bool: return Variant(V.toBool());
    case QMetaType::UChar: return Variant(uint8_t(V.value<uchar>()));
    case QMetaType::Short: return Variant(int16_t(V.value<short>()));
    // Widened to int, which holds the whole range up to 65535.
    case QMetaType::UShort: return Variant(int(V.value<ushort>()));
    case QMetaType::Int: return Variant(V.toInt());
    case QMetaType::UInt: return Variant(uint32_t(V.toUInt()));
    case QMetaType::LongLong: return Variant(int64_t(V.toLongLong()));
    case QMetaType::ULongLong: {
      const qulonglong n = V.toULongLong();
      // Above INT64_MAX the value becomes a double, which keeps the size but only 53 bits of
      // precision: 18446744073709551615 turns into 18446744073709551616.
      if (n > qulonglong(INT64_MAX)) return Variant(double(n));
      return Variant(int64_t(n));
    }
    case QMetaType::Double: return Variant(V.toDouble());
    case QMetaType::QString: return Variant(S(V.toString()));
    default: Mismatch(); // file descriptors and anything else
  }
}

} // namespace

TDispatchRef CreateOleObject(const std::string& Name) {
  // The parts are service, path and interface. An empty middle part, as in
  // "org.sample.tool::org.sample.Main", picks an interface while keeping the default path.
  const QStringList parts = Q(Trim(Name)).split(u':');
  const QString service = parts[0];
  QString path = parts.size() > 1 ? parts[1] : QString();
  const QString iface = parts.size() > 2 ? parts[2] : QString();
  // A dash is allowed in a service name but not in a path, so it becomes an underscore:
  // org.sample.my-tool gives /org/sample/my_tool.
  if (path.isEmpty()) path = u'/' + QString(service).replace(u'.', u'/').replace(u'-', u'_');
  // The name is checked before the bus is contacted, so a malformed one fails the same way with or
  // without a session bus.
  if (parts.size() > 3 || !IsDottedName(service, true) || !IsObjectPath(path) ||
      (!iface.isEmpty() && !IsDottedName(iface, false)))
    Fail("Invalid class string", CO_E_CLASSSTRING);
  QDBusConnection bus = Bus();
  QDBusConnectionInterface* bi = bus.interface();
  if (!bi) Fail("The session bus cannot be reached.", CO_E_CLASSSTRING);
  const QDBusReply<bool> registered = bi->isServiceRegistered(service);
  if (!registered.isValid()) Fail(S(registered.error().message()), CO_E_CLASSSTRING, S(registered.error().name()));
  // A service that is not running is started first; otherwise a failure to start would only show
  // up later, as an error of the introspection call.
  if (!registered.value()) {
    const QDBusReply<void> started = bi->startService(service);
    if (!started.isValid()) Fail(S(started.error().message()), CO_E_CLASSSTRING, S(started.error().name()));
  }
  auto object = std::make_shared<TDBusObject>(service, path, iface);
  // Introspecting at once makes a wrong path or interface fail on creation and not at the first
  // member call. Empty needs it as well.
  object->Introspect();
  if (object->Empty()) Fail("The object " + S(path) + " offers no members.", CO_E_CLASSSTRING);
  return object;
}

std::vector<std::string> AutomationServerNames() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Unlike Bus, this does not raise: without a session bus there are simply no names to offer.
  if (!bus.isConnected() || !bus.interface()) return {};
  QStringList names = bus.interface()->registeredServiceNames().value();
  // A service that is running and can also be started is in both lists, so it may be held twice at
  // this point. A failed query contributes an empty list.
  names << bus.interface()->activatableServiceNames().value();
  std::vector<std::string> out;
  for (const QString& n : names)
    if (!n.startsWith(u':') && n != u"org.freedesktop.DBus") out.push_back(S(n));
  // The order ignores case, as suits a list shown to a user.
  std::sort(out.begin(), out.end(), [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

} // namespace qxdispatch
