// Must not compile: the logic's libraries give no access to Qt's headers.
#include "engine/engine.h"

#include <QObject>
