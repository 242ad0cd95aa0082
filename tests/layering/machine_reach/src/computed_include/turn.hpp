/*
 * Pulls in fcntl.h through a macro, so the #include line itself names no header.
 */
#pragma once
#define REALM_HEADER <fcntl.h>
#include REALM_HEADER
