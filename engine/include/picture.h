// Picture templates: building the edit template of a picture, formatting
// texts and numbers through it (TRANSFORM) and stripping its literals again.
#pragma once

#include <string>
#include <string_view>

namespace talvex::lib {

// What the picture code needs of the engine context.
struct PictureEnv {
  int dateType = 1;
  int pivot = 30;
  int decimals = 2;
  std::string lockKey;  // the context's default data-lock key
  // Set when an error applies: 106 with the picture as its detail.
  int error = 0;
  std::string errorDetail;
};

// Template of `picture` for a text value (`text` non-null) or a number.
std::string buildTemplate(PictureEnv& env, std::string_view picture, const std::string* text,
                          double number);
std::string formatText(PictureEnv& env, std::string_view value, std::string_view picture);
std::string formatNumber(PictureEnv& env, double x, std::string_view picture, bool keepSign);
// kind 0 text, 1 number, 2 number whose blank decimals become zeros.
std::string stripTemplate(PictureEnv& env, std::string_view text, std::string_view picture,
                          int kind);

}  // namespace talvex::lib
