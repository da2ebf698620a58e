#include "platform/services/system.h"

SystemVariables System;
