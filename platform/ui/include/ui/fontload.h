// The system's font configuration read ahead: a program that shows text starts reading it on a
// thread of its own before it makes its application object, so that the reading (fontconfig's
// files and caches, a good part of a start) runs beside the rest of the start instead of when the
// first text is laid out.
#pragma once

// Starts the reading; a second call does nothing. The program's end waits for it to be done.
void LoadFontConfigurationAhead();
