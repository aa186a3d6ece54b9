#include "engine/app/AssetDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(AssetDirectoryTest, InstalledAssetsSitInShareBesideTheBinDirectory) {
    EXPECT_EQ(engine::InstalledAssetDirectory("/usr/bin/plumora"), "/usr/share/plumora/assets");
    EXPECT_EQ(engine::InstalledAssetDirectory("/tmp/root/usr/local/bin/plumora"),
              "/tmp/root/usr/local/share/plumora/assets");
}

TEST(AssetDirectoryTest, ABuildRunsFromItsSourceTreeAssets) {
    // The test binary is not installed: no share/plumora/assets beside its bin directory.
    EXPECT_EQ(engine::AssetDirectory(), PLUMORA_ASSET_DIR);
}

}  // namespace
