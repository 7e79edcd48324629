// A headless machine in graphics mode with the graphics layer started afresh.
#pragma once

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/gfx_state.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"

class GraphicsScreenTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        gfx::ResetProgramState();
        ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    }

    hosts::HeadlessBackend backend;
};
