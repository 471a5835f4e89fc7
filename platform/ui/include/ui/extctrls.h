// The extra controls unit, for callers that want all of it: timer, panel, shape, bevel, image,
// splitter, radio group, notebook and header. Each family has its own header.
#pragma once
#include "ui/bevel.h"
#include "ui/header.h"
#include "ui/image.h"
#include "ui/notebook.h"
#include "ui/panel.h"
#include "ui/radiogroup.h"
#include "ui/shape.h"
#include "ui/splitter.h"
#include "ui/timer.h"
