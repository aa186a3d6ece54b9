/*
 * Maps each fetch status to a string literal, so the returned pointer stays valid for the whole
 * program.
 */
#include "platform/remoteconfig/IRemoteConfigService.h"

namespace platform {

const char* LastFetchStatusName(IRemoteConfigService::LastFetchStatus status) {
    switch (status) {
        case IRemoteConfigService::LastFetchStatus::NoFetchYet:
            return "NoFetchYet";
        case IRemoteConfigService::LastFetchStatus::Success:
            return "Success";
        case IRemoteConfigService::LastFetchStatus::Failure:
            return "Failure";
        case IRemoteConfigService::LastFetchStatus::Pending:
            return "Pending";
    }
    // Reached only by a value outside the enumerators.
    return "Failure";
}

}  // namespace platform
