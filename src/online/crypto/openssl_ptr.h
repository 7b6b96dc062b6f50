// Owning pointers to OpenSSL objects, each freed with its own function, for the ciphers and
// for the servers' key handling.
// Threads: any.
#pragma once

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>

namespace online::openssl {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
/// `Ptr<T, T_free>` owns a T and frees it with T_free.
template <typename T, void (*Free)(T*)>
using Ptr = std::unique_ptr<T, Deleter<T, Free>>;

using Key = Ptr<EVP_PKEY, EVP_PKEY_free>;
using KeyContext = Ptr<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using BigNum = Ptr<BIGNUM, BN_free>;

}  // namespace online::openssl
