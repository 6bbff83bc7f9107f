#include "controls/qeditcontrol.h"
