/*
 * Sets up a context: its factories are registered first, then its default subscriptions are added.
 * The defaults come from a table in which each row makes a subscription of its own with one
 * filter, so an event needs to satisfy just one row to be handled.
 */
#include "diagnostics/ops_context.h"

#include "diagnostics/subscription_manager.h"

namespace Util {
namespace {

struct DefaultSubscription {
  const char* handler;
  const char* filter;
  const char* attribute;
  const char* value;
};

// The first comes before FAIL, so that a fatal error is in the log when the process ends.
constexpr DefaultSubscription kDefaults[] = {
    {"LOG_TO_FILE", "LEVEL_FILTER", "level", "LVL_WARNING"}, {"LOG_TO_FILE", "EVENT_TYPE_FILTER", "type", "CHECKPOINT"},
    {"LOG_TO_FILE", "EVENT_TYPE_FILTER", "type", "ASSERT"},  {"LOG_TO_FILE", "EVENT_TYPE_FILTER", "type", "VERIFY"},
    {"FAIL", "LEVEL_FILTER", "level", "LVL_FATAL_ERROR"},    {"LOG_TO_FILE", "EVENT_TYPE_FILTER", "type", "SEND_ERROR"},
};

}  // namespace

void OpsContext::AddDefaultSubscriptions(OpsSubscriptionManager* subscriptions) {
  AttributeSet attributes;
  attributes.Set("file_name", "Ops.log");
  for (const DefaultSubscription& row : kDefaults) {
    // The filter is added within the setup, because a subscription without filters matches every
    // event.
    subscriptions->AddSubscription("Default", row.handler, attributes, [&](OpsSubscription& subscription) {
      attributes.Set(row.attribute, row.value);
      subscription.AddFilter(row.filter, attributes);
    });
  }
}

void ApplyOpsContext(OpsContext& context) {
  // The factories must come first, since a subscription to a type name that is not yet known
  // yields no handler.
  context.RegisterHandlerFactories(&OpsMessageHandlerManager::Instance());
  context.RegisterFilterFactories(&OpsSubscriptionManager::Instance());
  context.AddDefaultSubscriptions(&OpsSubscriptionManager::Instance());
}

}  // namespace Util
