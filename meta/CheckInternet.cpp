/*
 * Tests the network and advertising state once per OnEnable, so a connection lost later goes
 * unnoticed until the object is enabled again.
 */
#include "meta/CheckInternet.h"

#include "platform/engine/GameObject.h"
#include "platform/sdk/Device.h"
#include "services/RemoteData.h"

namespace zen {

void CheckInternet::Fields(engine::FieldVisitor& v) { v.Field("onlyInternet", onlyInternet); }

void CheckInternet::OnEnable() {
    const bool online = sdk::Device::IsNetworkReachable();
    const bool stays = onlyInternet ? online : online && RemoteData::isFullAdsEnabled;
    if (!stays) gameObject().SetActive(false);
}

}  // namespace zen
