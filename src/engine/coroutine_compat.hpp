#pragma once
// The coroutine library under one name, eng::co: the standard <coroutine> where the library has
// it, else the Coroutines TS header that older libc++ versions (the WebAssembly toolchain's)
// ship. The routines use only what both offer.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
