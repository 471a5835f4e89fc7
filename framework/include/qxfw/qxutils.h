// Small stateless helpers used throughout the program: text cutting at
// separator characters, words, file names, numbers, folders.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace qxfw {

// Cuts text at the first occurrence of c: answers the part before it, text
// keeps the part after it; without c answers all of text and empties it.
std::string SplitAtFirstChar(std::string& text, char c);
// The same at the last occurrence: answers the part after it, text keeps the
// part before it.
std::string SplitAtLastChar(std::string& text, char c);
std::string FirstPart(const std::string& text, char c);
// Like SplitAtFirstChar, cutting at the first character that is in the set.
std::string SplitAtCharSet(std::string& text, std::initializer_list<char> set);

// The first length characters of text, or text padded with fill to length;
// a negative length leaves result as the caller passed it.
void PadOrCutText(const std::string& text, int length, char fill, std::string& result);

bool IsWordBreakChar(char c);
// The word around position (from 1); see the notes in the source.
std::string WordAtPosition(const std::string& text, int position);

// The name without its folder and without everything from its first ".".
std::string FileBaseName(const std::string& fileName);
// With keepFolder the path cut before its last "."; without, FileBaseName.
std::string FileNameWithoutExt(const std::string& fileName, bool keepFolder);

int32_t MaxOfIntegers(std::span<const int32_t> values);
int32_t MinOfIntegers(std::span<const int32_t> values);

std::string GetComputerName();
// True when the folder lies on a network file system.
bool IsNetworkFolder(const std::string& folder);

} // namespace qxfw
