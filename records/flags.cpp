#include "records/flags.h"

ShellFlags Shell;
