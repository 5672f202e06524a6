#pragma once

#include <QObject>
#include <QTest>
#include <memory>

// One Qt Test class of ui_tests, which runs the class its first argument names.
struct TUiTestClass {
    const char* Name;                    // as Qt Test names it in its output
    void (*InitMain)();                  // the class's initMain(), if it has one: before the application exists
    std::unique_ptr<QObject> (*Make)();  // once the application exists
};

// Returns true, for the constant that KARVON_UI_TEST_CLASS keeps.
bool RegisterUiTestClass(const TUiTestClass& testClass);

// In place of QTEST_MAIN, which would give each file a program of its own.
#define KARVON_UI_TEST_CLASS(TestObject)                                                      \
    [[maybe_unused]] static const bool TestObject##Registered = RegisterUiTestClass(         \
        {#TestObject, &QTest::Internal::callInitMain<TestObject>,                             \
         []() -> std::unique_ptr<QObject> { return std::make_unique<TestObject>(); }})
