// Texts of the storage layer (messages 101/73 to 101/85), kept in variables so
// that the stream and store functions never call the message manager.
#pragma once

#include <string>

namespace qxfw {

std::string StorageMessageText(int id);
// Start-up procedure: copies the texts in the chosen language.
void LoadStorageMessageTexts();

} // namespace qxfw
