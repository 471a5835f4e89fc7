// Precompiled Qt headers of the ui layer (private to qt/ and the tests).
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
