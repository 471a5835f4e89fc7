// Shows the hourglass while a database tool works and restores the screen cursor after it.
#pragma once

#include "ui/forms.h"

class TWaitCursor {
 public:
  TWaitCursor() {
    if (Screen) {
      FSaved = Screen->Cursor();
      Screen->SetCursor(crHourGlass);
    }
  }
  ~TWaitCursor() {
    if (Screen) Screen->SetCursor(FSaved);
  }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  TCursor FSaved = crDefault;
};
