#pragma once
// The coroutine names the routines use, from wherever the standard library keeps them: libc++ 13
// (the browser build's) has them only under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace zen::engine::coro {
using std::coroutine_handle;
using std::suspend_never;
}  // namespace zen::engine::coro
#else
#include <experimental/coroutine>
namespace zen::engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_never;
}  // namespace zen::engine::coro
#endif
