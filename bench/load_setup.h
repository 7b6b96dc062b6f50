// What the game server's load benchmarks share: accounts signed up through the account
// backend as the game makes its own, quantiles, and the open-file limit that thousands of
// sockets need.
#pragma once

#ifdef CARROM_BENCH_BACKEND

#include <cstddef>
#include <string>
#include <vector>

#include "load_crowd.h"

namespace bench::load {

/// An integer from the environment variable `name`, clamped to [lo, hi]; `fallback` unset.
int EnvInt(const char* name, int fallback, int lo, int hi);
/// Two sockets a room, and the server's as many again: more than a default limit of 1,024.
void RaiseOpenFileLimit();
/// The `q` quantile of `values` (sorts them).
double Quantile(std::vector<double>& values, double q);
/// `count` accounts made through the backend at `url` (a handshake and a sign-up each).
bool SignUp(const std::string& url, const std::string& publicKey, std::size_t count,
            std::vector<Account>& accounts, std::string& error);

}  // namespace bench::load

#endif  // CARROM_BENCH_BACKEND
