#include "shell/emergency_save.h"

bool SaveResultsAtEmergencyStop() { return true; }
