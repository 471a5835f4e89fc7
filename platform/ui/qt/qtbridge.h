// Private: what the component layer and the Qt layer hand each other.
#pragma once
#include "ui/messages.h"

// Queued messages pass this filter (the application's OnMessage and hooks) first;
// true means handled.
using TQueuedFilter = bool (*)(HWND h, TMessage& m);
extern TQueuedFilter gQueuedFilter;
void DeliverQueued(HWND h, TMessage& m);
