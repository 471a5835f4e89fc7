// Picture templates: building the edit template of a picture, formatting
// texts and numbers through it (TRANSFORM) and stripping its literals again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvex::lib {

// What the picture code needs of the engine context.
struct PictureEnv {
  int dateType = 1;
  int pivot = 30;
  int decimals = 2;
  std::string lockKey; // the context's default data-lock key
  // Set when an error applies: 106 with the picture as its detail.
  int error = 0;
  std::string errorDetail;
};

// Template of `picture` for a text value (`text` non-null) or a number.
std::string buildTemplate(PictureEnv& env, std::string_view picture, const std::string* text, double number);
std::string formatText(PictureEnv& env, std::string_view value, std::string_view picture);
std::string formatNumber(PictureEnv& env, double x, std::string_view picture, bool keepSign);
// kind 0 text, 1 number, 2 number whose blank decimals become zeros.
std::string stripTemplate(PictureEnv& env, std::string_view text, std::string_view picture, int kind);

} // namespace talvex::lib

struct TEngineContext;

namespace talvex::lib {

// The engine services of the picture code, with the shapes of the context's
// ENG_qxtranspict, ENG_qxuntranspict and ENG_qxtransformat slots. The answer
// stays valid until the next call of one of them.
const char* ServiceTransPict(TEngineContext* ctx, const char* value, const char* picture, int32_t numeric);
const char* ServiceUnTransPict(TEngineContext* ctx, const char* text, const char* picture, int32_t kind);
const char* ServiceTransFormat(TEngineContext* ctx, const char* value, const char* picture);
// Installs the three services into a context (newthread calls this).
void InstallPictureServices(TEngineContext* ctx);

} // namespace talvex::lib
