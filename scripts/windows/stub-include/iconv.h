/* The one iconv declaration libxml2's headers need (libxml2 as built here uses iconv); a Windows
   build of libxml2 brings GNU libiconv, whose descriptor is an opaque pointer as well. */
#pragma once
typedef void* iconv_t;
