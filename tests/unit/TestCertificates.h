/*
 * Gives tests two PEM certificates as ready byte arrays, so that no certificate file has to be
 * found at run time. Both are constants with no code behind them, and their texts differ, which
 * lets a test tell a match from a mismatch. Being inline, they can be included in several test
 * sources and still be one object each in the program.
 */
#pragma once

#include <QByteArray>

// Two self-signed certificates made for the tests with openssl (their keys
// were thrown away): fixture-one.invalid and fixture-two.invalid.
namespace TestCertificates {

// The literals join into one string, and the newline ending each piece keeps the line breaks of
// the PEM form. The array is filled during start-up, so the initialiser of a global in another
// source file must not rely on it.
inline const QByteArray One = "-----BEGIN CERTIFICATE-----\n"
                              "MIIBvzCCAWWgAwIBAgIUQ4n8dTm3lBeAdAgoHkiK31NeqoswCgYIKoZIzj0EAwIw\n"
                              "NTEVMBMGA1UECgwMRG92cmVsIHRlc3RzMRwwGgYDVQQDDBNmaXh0dXJlLW9uZS5p\n"
                              "bnZhbGlkMB4XDTI2MTIyNDEzMTAwMFoXDTM2MTIyMTEzMTAwMFowNTEVMBMGA1UE\n"
                              "CgwMRG92cmVsIHRlc3RzMRwwGgYDVQQDDBNmaXh0dXJlLW9uZS5pbnZhbGlkMFkw\n"
                              "EwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAENqXEWWs6HI5r0vtIpRCVOMerJBI9LVl8\n"
                              "UnmJ32u3hPmJte8jWipmsXcr50bKZefveM5wog5/XnTKJquCmlCQAqNTMFEwHQYD\n"
                              "VR0OBBYEFAYEKfCm1MzNG4ZJndS1kjUEzL9VMB8GA1UdIwQYMBaAFAYEKfCm1MzN\n"
                              "G4ZJndS1kjUEzL9VMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSAAwRQIg\n"
                              "CYCsJ1MntGKIyDt+M51hqvQGVYtjPDC84MSX7oL3CzkCIQCiy8VLitZ5DoUtPQ6E\n"
                              "ckBFPyuJqFVx3FsOLDvvmEqZDw==\n"
                              "-----END CERTIFICATE-----\n";

// Replace such a text as a whole: a changed character inside the base64 alters the encoded
// certificate, and with the key gone it cannot be signed again.
inline const QByteArray Two = "-----BEGIN CERTIFICATE-----\n"
                              "MIIBvzCCAWWgAwIBAgIUIEi5IYYjoWEAaR8jPwu9Mf51SrIwCgYIKoZIzj0EAwIw\n"
                              "NTEVMBMGA1UECgwMRG92cmVsIHRlc3RzMRwwGgYDVQQDDBNmaXh0dXJlLXR3by5p\n"
                              "bnZhbGlkMB4XDTI2MTIyNDEzMTAwMFoXDTM2MTIyMTEzMTAwMFowNTEVMBMGA1UE\n"
                              "CgwMRG92cmVsIHRlc3RzMRwwGgYDVQQDDBNmaXh0dXJlLXR3by5pbnZhbGlkMFkw\n"
                              "EwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEF18AAiBsSRYmWKr8dvGen50TMbU+q+ju\n"
                              "KbUtFnWud4oDjNkz2jLVBdU8B1yzZdvj2FckW03UahlrabywbQNBSKNTMFEwHQYD\n"
                              "VR0OBBYEFPS+dI44eGBswshQeXqqHSFb8GaUMB8GA1UdIwQYMBaAFPS+dI44eGBs\n"
                              "wshQeXqqHSFb8GaUMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSAAwRQIh\n"
                              "ALZBowwVBbyObRlBMHCtlr3fWRHAC8CBV+mQGbsWu2RvAiB+rauhdJGWCe6bzZZu\n"
                              "OLO7/1b078l1ZTwqxPrcSMoxJw==\n"
                              "-----END CERTIFICATE-----\n";

} // namespace TestCertificates
