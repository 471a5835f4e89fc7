// The compilers: source statements and expressions to compiled code text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "talvex/context.h"

namespace talvex {

struct TDefinitionTables {
  std::vector<std::vector<std::string>> defines; // row 0 the heading
  std::vector<std::vector<std::string>> syntax;  // row 0 the heading
  std::vector<std::vector<std::string>> dll;     // row 0 the heading
  std::string defineIndex;                       // 13 characters per define row from 1
  bool loaded = false;
};

TDefinitionTables& Definitions();
void ReadDefinitions(const std::string& text);

// Rewrites .AND. .OR. .NOT. != == >= <= <> outside quotes, and an ASSIGN of an
// array element into an ASET call.
void RewriteOperators(std::string& text);

// Compiles a source text (one procedure or a whole program with ":NAME"
// labels) and appends the compiled code text to `out`.
void CompileSource(TEngineContext* ctx, std::string_view source, std::string& out);

// Counts the compile errors reported so far (a compiled text that caused
// errors is not reused).
extern unsigned gCompileErrorCount;

// Compiles one expression into an expression field (no lists: outside a program).
void CompileExpression(TEngineContext* ctx, std::string_view text, std::string& out);

} // namespace talvex
