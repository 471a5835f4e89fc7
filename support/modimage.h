// Looks into the ELF modules loaded in this process: import slots, section
// headers, the executable load segment.
#pragma once

#include <cstdint>

namespace holmird {

void* HookImport(void* module, const char* library, const char* function, void* newAddress);
void* UnhookImport(void* module, const char* library, void* hooked, void* restore);
const void* FirstSection(void* module);
int SectionCount(void* module);
bool CodeSegment(void* module, intptr_t pair[2]);

} // namespace holmird
