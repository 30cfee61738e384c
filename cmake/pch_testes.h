// The libraries' precompiled headers plus the test framework, for the test programs.
#pragma once

#include "pch_fontes.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>
