// A machine in memory for each test: headless backend installed, power-on state.
#pragma once

#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "machine/machine.h"

class MachineTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
    }
    void TearDown() override {
        machine::Install(nullptr);
    }

    hosts::HeadlessBackend backend;
};
