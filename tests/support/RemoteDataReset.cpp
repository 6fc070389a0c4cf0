/*
 * Assigns RemoteData's process-wide values directly, with each switch on and the three ad numbers
 * at 3, so changes made by one test don't leak into the next.
 */
#include "tests/support/RemoteDataReset.h"

#include "services/RemoteData.h"

namespace zen::test {

void ResetRemoteData() {
    RemoteData::isFullAdsEnabled = true;
    RemoteData::isAdsEnabled = true;
    RemoteData::isAds_WinEnabled = true;
    RemoteData::isAds_FailEnabled = true;
    RemoteData::isBannerAds_Enabled = true;
    RemoteData::isFamily_Enabled = true;
    RemoteData::adsWinCounter = 3;
    RemoteData::adsFailCounter = 3;
    RemoteData::adsStartlevel = 3;
}

}  // namespace zen::test
