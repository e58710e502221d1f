#include <gtest/gtest.h>

#include "foundation/CThreadHolder.h"

namespace {

// A holder whose worker spins until its run flag is cleared or its
// stop event is set.
class SpinningHolder : public CThreadHolder {
public:
    static DWORD Spin(LPVOID parameter) {
        auto* self = static_cast<SpinningHolder*>(parameter);
        while (self->runFlag != 0 && !self->StopSignalled(1)) {
        }
        return 0;
    }
    int runFlag = 1;
};

TEST(CThreadHolderTest, StopEndsTheWorkerOnceAndIsNothingWithoutOne) {
    SpinningHolder holder;
    EXPECT_EQ(holder.Stop(), 0) << "no thread: nothing to stop";
    EXPECT_EQ(holder.GetState(), CThreadHolder::kIdle);

    holder.SetContinueFlag(&holder.runFlag);
    ASSERT_TRUE(holder.StartThread(&SpinningHolder::Spin, &holder));
    EXPECT_EQ(holder.Stop(), 1);
    EXPECT_EQ(holder.runFlag, 0);
    EXPECT_EQ(holder.GetState(), CThreadHolder::kStopped);
    EXPECT_EQ(holder.Stop(), 0) << "the thread is gone after the first stop";
}

}  // namespace
