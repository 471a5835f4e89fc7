/* HOLMIRD (libholmird.so): the keyed record file and the module image helpers.
 *
 * The program binds the library at run time: dlopen by absolute path, then
 * dlsym of each name below. Nothing links it. getversion must answer
 * HOLMIRD_VERSION. One record file is open at a time; callers open, work and
 * close. Keys are zero-terminated, at most HOLMIRD_MAX_KEY bytes; patterns at
 * most HOLMIRD_MAX_PATTERN bytes. All functions run on the caller's thread and
 * are not guarded against concurrent use. */
#ifndef HOLMIRD_H
#define HOLMIRD_H

#include <stdint.h>

#define HOLMIRD_VERSION 2
#define HOLMIRD_MAX_KEY 24
#define HOLMIRD_MAX_PATTERN 83
#define HOLMIRD_MAX_KEYS 1024
#define HOLMIRD_LIBRARY "libholmird.so"

#ifdef __cplusplus
extern "C" {
#endif

/* Keyed record file. Every function answers 1 on success, 0 on failure. */
int getversion(void);
int InitialCIO(const char* path);
int OpenCIO(const char* path);
int CloseCIO(void);
int GetRecords(void);
/* pattern: in, the wildcard pattern; out, the found key (buffer of 25 bytes or more). */
int KeySearch(char* pattern);
int KeyNext(char* key);
int UpdateRecordByKey(const char* key, const void* data, int length);
int GetRecordLength(const char* key);
int ReadRecordByKey(const char* key, void* buffer, int* length);
int DeleteRecordByKey(const char* key);
int PackFile(const char* path);

/* Module image helpers over the ELF modules loaded in the calling process.
 * module: the address at which the module's ELF header is mapped (dladdr's
 * dli_fbase). Every function answers 0 or NULL for an invalid module, a
 * missing function or a bad address. */
void* HookImportedFunction(void* module, const char* library, const char* function, void* newAddress);
void* UnHookImportedFunction(void* module, const char* library, const char* unused, void* hooked, void* restore);
/* Address of the first ELF section header (Elf64_Shdr), GetSectionNumber of them. */
const void* GetFirstSection(void* module);
int GetSectionNumber(void* module);
/* pair[0]: preferred address of the executable load segment, pair[1]: its size. */
int GetCodeSection_Size(void* module, intptr_t pair[2]);

typedef int (*HOLMIRD_getversion)(void);
typedef int (*HOLMIRD_InitialCIO)(const char*);
typedef int (*HOLMIRD_OpenCIO)(const char*);
typedef int (*HOLMIRD_CloseCIO)(void);
typedef int (*HOLMIRD_GetRecords)(void);
typedef int (*HOLMIRD_KeySearch)(char*);
typedef int (*HOLMIRD_KeyNext)(char*);
typedef int (*HOLMIRD_UpdateRecordByKey)(const char*, const void*, int);
typedef int (*HOLMIRD_GetRecordLength)(const char*);
typedef int (*HOLMIRD_ReadRecordByKey)(const char*, void*, int*);
typedef int (*HOLMIRD_DeleteRecordByKey)(const char*);
typedef int (*HOLMIRD_PackFile)(const char*);
typedef void* (*HOLMIRD_HookImportedFunction)(void*, const char*, const char*, void*);
typedef void* (*HOLMIRD_UnHookImportedFunction)(void*, const char*, const char*, void*, void*);
typedef const void* (*HOLMIRD_GetFirstSection)(void*);
typedef int (*HOLMIRD_GetSectionNumber)(void*);
typedef int (*HOLMIRD_GetCodeSection_Size)(void*, intptr_t*);

#ifdef __cplusplus
}
#endif

#endif
