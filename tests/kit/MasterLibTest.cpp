/*
 * Checks how MasterLib starts a list of child libraries, either one after another or all at once,
 * and when it reports completion. The fixture builds an inactive root with three FakeLib children
 * and a MasterLib, and Wake picks the mode and activates the root. A FakeLib notes that it was
 * started and holds on to its callback until the test calls Ready, so the test decides when and in
 * which order libraries finish.
 */
#include "kit/MasterLib.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "kit/IChildLib.h"
#include "kit/Kestrin3rdLib.h"
#include "tests/kit/KitFixture.h"

namespace {

using Kestrin::Kestrin3rdLib;
using Kestrin::MasterLib;

// A child library that reports ready only when the test says so (or throws when started).
class FakeLib : public engine::Component, public Kestrin::IChildLib {
public:
    void Init(std::function<void()> onInitDone) override {
        // Throwing comes before the name is recorded, so a library that fails does not appear in
        // started.
        if (throws) throw std::runtime_error("no service");
        started.push_back(gameObject().name());
        ready = std::move(onInitDone);
    }
    // The callback is kept after the call, so a test can report ready twice. Before Init has run
    // there is none, and the call does nothing.
    void Ready() {
        if (ready) ready();
    }

    bool throws = false;
    std::function<void()> ready;
    // Shared by all instances so that it shows the order across libraries. Being static it
    // outlives a test, so the fixture clears it.
    static inline std::vector<std::string> started;
};

class MasterLibTest : public kit_testing::KitFixture {
protected:
    MasterLibTest() {
        FakeLib::started.clear();
        rootObject_ = engine::GameObject::Create("Kestrin3rdLib");
        // The root stays inactive while the libraries and the starter are added, so nothing wakes
        // before the list is complete.
        rootObject_->SetActive(false);
        root_ = rootObject_->AddComponent<Kestrin3rdLib>();
        for (const char* name : {"first", "second", "third"}) {
            auto* lib = engine::GameObject::Create(name, &rootObject_->transform())
                            ->AddComponent<FakeLib>();
            libs_.push_back(lib);
            root_->_childLibs.push_back(&lib->gameObject());
        }
        starter_ = engine::GameObject::Create("MasterLib", &rootObject_->transform())
                       ->AddComponent<MasterLib>();
    }

    // The mode is set before activation because with auto init the starter begins its work on
    // waking.
    void Wake(bool inOrder) {
        starter_->_isInitByOrder = inOrder;
        rootObject_->SetActive(true);
    }

    engine::GameObject* rootObject_ = nullptr;
    Kestrin3rdLib* root_ = nullptr;
    std::vector<FakeLib*> libs_;
    MasterLib* starter_ = nullptr;
    int allDone_ = 0;
};

TEST_F(MasterLibTest, InOrderEachLibraryStartsOnlyOnceThePreviousOneIsReady) {
    Wake(true);
    EXPECT_EQ(starter_, MasterLib::Instant());
    EXPECT_EQ(root_, starter_->Pellor3RdLib.get());
    starter_->InitChildLib([this] { ++allDone_; });
    EXPECT_EQ((std::vector<std::string>{"first"}), FakeLib::started);
    libs_[0]->Ready();
    libs_[0]->Ready();  // a second report starts nothing more
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), FakeLib::started);
    libs_[1]->Ready();
    EXPECT_EQ(0, allDone_);
    libs_[2]->Ready();
    EXPECT_EQ(3u, FakeLib::started.size());
    EXPECT_EQ(1, allDone_);
}

TEST_F(MasterLibTest, AllAtOnceTheCompletionWaitsForEveryLibrary) {
    Wake(false);
    starter_->InitChildLib([this] { ++allDone_; });
    EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), FakeLib::started);
    EXPECT_TRUE(Logged("Pellor3RdLib ========== 3"));
    libs_[2]->Ready();
    libs_[0]->Ready();
    // Two of three libraries have reported by now. The extra frames give a premature completion
    // time to show itself.
    Frames(30);
    // One library never reports: the completion never runs.
    EXPECT_EQ(0, allDone_);
    libs_[1]->Ready();
    // Completion is given two frames in this mode, whereas the in-order test expects it directly
    // after the last Ready.
    Frames(2);
    EXPECT_EQ(1, allDone_);
    EXPECT_EQ(3u, starter_->_doneLib.size());
}

TEST_F(MasterLibTest, AllAtOnceALibraryThatThrowsIsLoggedAndTheOthersStart) {
    libs_[0]->throws = true;
    Wake(false);
    // No completion callback is given, and the libraries must start all the same.
    starter_->InitChildLib(nullptr);
    EXPECT_EQ((std::vector<std::string>{"second", "third"}), FakeLib::started);
    EXPECT_TRUE(LoggedError("==> Init child lib first error: no service <=="));
}

TEST_F(MasterLibTest, InOrderWithNoLibraryTheCompletionRunsAtOnce) {
    // With an empty list no library will ever report, so completion has to come from InitChildLib
    // itself; no frame is stepped before the check.
    root_->_childLibs.clear();
    Wake(true);
    starter_->InitChildLib([this] { ++allDone_; });
    EXPECT_EQ(1, allDone_);
}

TEST_F(MasterLibTest, AutoInitStartsTheLibrariesWhenTheStarterWakes) {
    // Set before Wake, and InitChildLib is not called here: activating the root is what starts the
    // three libraries.
    root_->_isAutoInit = true;
    Wake(false);
    EXPECT_EQ(3u, FakeLib::started.size());
    for (FakeLib* lib : libs_)
        lib->Ready();
    Frames(2);
    EXPECT_TRUE(Logged("=====> Init done all! <====="));
}

}  // namespace
