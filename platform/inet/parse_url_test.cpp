#include <gtest/gtest.h>

#include "platform/inet/internet.h"

namespace {

struct ParseCase {
  const char* url;
  DWORD service;
  const char* server;
  const char* object;
  INTERNET_PORT port;
};

class ParseUrlSplits : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseUrlSplits, IntoServiceServerObjectAndPort) {
  const ParseCase& c = GetParam();
  DWORD service = 0;
  std::string server = "unchanged";
  std::string object = "unchanged";
  INTERNET_PORT port = 0;
  ASSERT_EQ(AfxParseURL(c.url, service, server, object, port), TRUE) << c.url;
  EXPECT_EQ(service, c.service) << c.url;
  EXPECT_EQ(server, c.server) << c.url;
  EXPECT_EQ(object, c.object) << c.url;
  EXPECT_EQ(port, c.port) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ParseUrlSplits,
    ::testing::Values(ParseCase{"http://search.ebay.com/search/search.dll?GetResult&query=a+b", AFX_INET_SERVICE_HTTP,
                                "search.ebay.com", "/search/search.dll?GetResult&query=a+b", 80},
                      ParseCase{"http://host", AFX_INET_SERVICE_HTTP, "host", "/", 80},
                      ParseCase{"http://host/", AFX_INET_SERVICE_HTTP, "host", "/", 80},
                      ParseCase{"http://host?q=1", AFX_INET_SERVICE_HTTP, "host", "/?q=1", 80},
                      ParseCase{"http://host:8080/a/b", AFX_INET_SERVICE_HTTP, "host", "/a/b", 8080},
                      ParseCase{"HTTP://Host.Example/Path", AFX_INET_SERVICE_HTTP, "Host.Example", "/Path", 80},
                      ParseCase{"https://secure.test/login", AFX_INET_SERVICE_HTTPS, "secure.test", "/login", 443},
                      ParseCase{"https://secure.test:8443", AFX_INET_SERVICE_HTTPS, "secure.test", "/", 8443},
                      ParseCase{"http://user:secret@host:81/x", AFX_INET_SERVICE_HTTP, "host", "/x", 81},
                      ParseCase{"http://[::1]:8080/v6", AFX_INET_SERVICE_HTTP, "[::1]", "/v6", 8080},
                      ParseCase{"http://[2001:db8::7]/", AFX_INET_SERVICE_HTTP, "[2001:db8::7]", "/", 80},
                      // Query values are the sites' own and may hold "#", spaces and "%".
                      ParseCase{"http://h/s?satitle=C#&x=%28a b%29", AFX_INET_SERVICE_HTTP, "h",
                                "/s?satitle=C#&x=%28a b%29", 80},
                      ParseCase{"http://h/a@b", AFX_INET_SERVICE_HTTP, "h", "/a@b", 80}));

class ParseUrlRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseUrlRefuses, AddressesItCannotSplit) {
  DWORD service = 0;
  std::string server = "unchanged";
  std::string object = "unchanged";
  INTERNET_PORT port = 7;
  EXPECT_EQ(AfxParseURL(GetParam(), service, server, object, port), FALSE) << GetParam();
  EXPECT_EQ(server, "unchanged");
  EXPECT_EQ(object, "unchanged");
  EXPECT_EQ(port, 7);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ParseUrlRefuses,
                         ::testing::Values("", "/search/search.dll?x=1", "search.ebay.com/x", "ftp://host/file",
                                           "mailto:someone@host", "http://", "http:///path", "http://:80/x",
                                           "http://host:/x", "http://host:0/", "http://host:65536/", "http://host:8o/",
                                           "http://host:-1/", "http://[::1/", "http://[]/", "http://[zz::1]/",
                                           "http://ho st/", "http://user@/x"));

}  // namespace
