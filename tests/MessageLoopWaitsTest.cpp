#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace
{
struct CountingTimer : juce::Timer
{
    int calls = 0;
    void timerCallback() override { ++calls; }
};

// What the tests that wait on the message thread rely on: a wait for timers ends only after
// every running timer of no longer period has fired again and every earlier post has arrived,
// whether or not the timers were already due when the wait began.
TEST (MessageLoopWaits, TimersOfNoLongerPeriodAndEarlierPostsHaveRunWhenTheWaitEnds)
{
    constexpr int probePeriod = 33;
    std::array<CountingTimer, 4> timers;
    const int periods[] = { 1, 7, 15, probePeriod };
    for (size_t i = 0; i < timers.size(); ++i)
        timers[i].startTimer (periods[i]);

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        std::array<int, 4> before {};
        for (size_t i = 0; i < timers.size(); ++i)
            before[i] = timers[i].calls;

        // Shared, so a post that arrives after a failed wait writes to nothing freed.
        auto arrived = std::make_shared<std::atomic<int>> (0);
        std::thread ([arrived] { juce::MessageManager::callAsync ([arrived] { ++*arrived; }); }).join();
        juce::MessageManager::callAsync ([arrived] { ++*arrived; });

        ASSERT_TRUE (vyrn::test::runMessageLoopUntilTimersFire (probePeriod));
        for (size_t i = 0; i < timers.size(); ++i)
            EXPECT_GT (timers[i].calls, before[i]) << "period " << periods[i];
        EXPECT_EQ (arrived->load(), 2) << "posted from another thread and from this one";
    }
}

TEST (MessageLoopWaits, PostedMessagesHaveRunAndAWaitThatNeverHoldsGivesUp)
{
    auto arrivals = std::make_shared<juce::StringArray>();
    std::thread ([arrivals] { juce::MessageManager::callAsync ([arrivals] { arrivals->add ("other thread"); }); }).join();
    juce::MessageManager::callAsync ([arrivals] { arrivals->add ("this thread"); });
    ASSERT_TRUE (vyrn::test::runPostedMessages());
    EXPECT_EQ (*arrivals, juce::StringArray ("other thread", "this thread"));

    const auto result = vyrn::test::runMessageLoopUntil ([] { return false; }, 0.05);
    EXPECT_FALSE (result);
    EXPECT_NE (std::string (result.message()).find ("still waiting"), std::string::npos);
}
}
