// The window's Qt Test classes in one program: `ui_tests TClassName [Qt Test
// arguments]` runs that class as its own QTEST_MAIN program would have.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui_test_class.h"

namespace {

// Filled before main() by each test file's KARVON_UI_TEST_CLASS.
std::vector<TUiTestClass>& Classes() {
    static std::vector<TUiTestClass> classes;
    return classes;
}

const TUiTestClass* Find(const char* name) {
    const auto found = std::find_if(Classes().begin(), Classes().end(),
                                    [name](const TUiTestClass& c) { return std::strcmp(c.Name, name) == 0; });
    return found == Classes().end() ? nullptr : &*found;
}

// A missing or unknown class is an error: a test that runs nothing must not pass.
int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s TEST_CLASS [Qt Test arguments]\ntest classes:\n", program);
    for (const TUiTestClass& testClass : Classes())
        std::fprintf(stderr, "  %s\n", testClass.Name);
    return 2;
}

}  // namespace

bool RegisterUiTestClass(const TUiTestClass& testClass) {
    Classes().push_back(testClass);
    return true;
}

int main(int argc, char* argv[]) {
    const TUiTestClass* testClass = argc > 1 ? Find(argv[1]) : nullptr;
    if (!testClass) {
        if (argc > 1)
            std::fprintf(stderr, "%s: no test class %s\n", argv[0], argv[1]);
        return Usage(argv[0]);
    }
    // The application and Qt Test see the program's name and the arguments after the class.
    std::copy(argv + 2, argv + argc + 1, argv + 1);
    --argc;

    // What QTEST_MAIN does.
    testClass->InitMain();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    const std::unique_ptr<QObject> test = testClass->Make();
    return QTest::qExec(test.get(), argc, argv);
}
