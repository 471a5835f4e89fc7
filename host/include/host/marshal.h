// Values crossing between the engine and the host as tagged values: a type
// letter followed by the value's bytes. Published properties of components
// are read into and written from such values by their kind.
//
// Letters: 'U' undefined, 'N' 8-byte double, 'C' zero-ended text, 'L' 'T' or
// 'F', 'D' date text, 'p' an object, 'a' an object that is a string list,
// 'P' an item of a list or collection, 'E' error result. Object references
// are native pointers of objects the handle table knows (the engine keeps
// them opaque and hands them back).
#pragma once

#include <string>

#include "rtl/typinfo.h"

class TComponent;
class TObject;

namespace qxhost {

class TParameterStore;

// Writes the property's value into the buffer; with a nil property the
// component itself as 'p'. A kind that cannot be read gives 'U'.
void GetPropToStore(TObject* component, PPropInfo prop, TParameterStore& buffer);
// Sets the property from the tagged value in the buffer; false when letter
// and property kind do not fit. With a nil property a 'N' value holding an
// object of the component's class is assigned to the component.
bool SetPropFromStore(TObject* component, PPropInfo prop, const TParameterStore& buffer);
// The same over a tagged value at an address (letter, then the value).
bool SetPropFromTagged(TObject* component, PPropInfo prop, const char* tagged);

// 'C' the text; 'L' 'T' when the text begins with T or t, else 'F'; 'N' the
// text as a number (EConvertError when it is none); any other letter 'U'.
void TextToStore(char letter, const std::string& text, TParameterStore& buffer);

// The reference under which an object crosses to the engine: its id in the
// handle table (the same object keeps its id; ids are not given again), never
// its address.
const void* ObjectReference(TObject* object);
// The live object a reference stands for; null for nil, a freed object (also
// when another object now lives at its address) or anything that is no id
// handed out.
TObject* ReferencedObject(const void* reference);

// The language texts bound to events of components; installed by the event
// binding unit. Without them an event reads as the empty text and cannot be
// written.
struct TEventTextHooks {
  std::string (*get)(TComponent* component, const std::string& event) = nullptr;
  void (*set)(TComponent* component, const std::string& event, const std::string& text) = nullptr;
};
// Answers the hooks installed before.
TEventTextHooks SetEventTextHooks(const TEventTextHooks& hooks);

} // namespace qxhost
