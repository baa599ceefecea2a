// The translation unit that the test code's precompiled headers are built with (tests/CMakeLists.txt).
