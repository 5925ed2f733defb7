#pragma once
// <coroutine> where the standard library has it; the older experimental header,
// under the standard names, where it does not (Emscripten's libc++ of the clang 14
// era ships only <experimental/coroutine>, which clang accepts in C++20).

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
