#include "requestprocessor/request_processor.h"
