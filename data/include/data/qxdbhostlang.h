// The data layer's language through the language host: every text runs as a
// macro object of the host with its data set made current. Installed at
// start-up; InstallHostLanguage installs it again (after a test double).
#pragma once

#include "data/qxdblang.h"

void InstallHostLanguage();
IQXLanguage* HostLanguage();
