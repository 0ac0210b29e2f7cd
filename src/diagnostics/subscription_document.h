// The format of subscription files (*.ops):
//
//   <OPS>
//     <LOG_TO_FILE file_name="Printing.log">
//       <LEVEL_FILTER level="LVL_WARNING"/>
//       <ANY> <FILE_NAME_FILTER regexp="print"/> <MESSAGE_FILTER regexp="spool(er|ing)"/> </ANY>
//     </LOG_TO_FILE>
//   </OPS>
//
// Only the first OPS element counts, wherever it stands. Each of its children names a handler (handlers.h,
// log_to_file_handler.h), which gets the events that pass all the filters inside it (filters.h, subscription.h). The
// names of handlers, filters and attributes ignore case. An unknown element is skipped with all it holds.
#pragma once

#include "diagnostics/message_handler_manager.h"
#include "platform/xml.h"

namespace Util {

// Throws when MSXML fails or filters are nested more than 200 deep. The subscriptions before the faulty one stay.
void LoadSubscriptionDocument(OpsMessageHandlerManager& handlers, const char* group, IXMLDOMDocument2& document);

}  // namespace Util
