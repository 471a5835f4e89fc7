// What the database tools' windows share: a window hands itself to the
// designer's root-component list (never designed or frozen) and takes the
// environment's interface font.
#pragma once

class TForm;

namespace qxdbw {

// The designer link's AddRootComponent when QX20's main window has one, then the
// interface font's name and character set.
void AnnounceToolWindow(TForm* Form);

} // namespace qxdbw
