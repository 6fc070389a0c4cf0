#pragma once
// RemoteData is one set of values for the whole process: tests that apply remote values, or set
// them, put them back to their values from process start.

namespace zen::test {

/// Every field of RemoteData at its value from process start.
void ResetRemoteData();

}  // namespace zen::test
