// The seven functions every Korrin plug-in exports (C linkage, these names).
#pragma once

#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/xml/xml_dom.h"

extern "C" {
void ShowAuction(HWND parent, bool loadOptions);
void CloseAuction();
bool SaveAuction(IXMLDOMNode* criteria);
bool LoadAuction(IXMLDOMNode* criteria);
// length: in, the buffer's capacity; out, the characters copied without the zero.
void GetAuctionName(char* buffer, std::uint32_t* length);
// The found total of the search, 0 when a node is missing.
std::uint32_t GetAuctionResults(IXMLDOMNode* criteria, IXMLDOMNode* results, std::uint32_t first, std::uint32_t count);
// length: in, the capacity with the zero; out, the bytes written with the zero, or 0.
bool GetLotURL(IXMLDOMNode* product, char* buffer, std::uint32_t* length);
}

// The exports' types, for hosts that look them up with dlsym.
using ShowAuctionFn = void (*)(HWND, bool);
using CloseAuctionFn = void (*)();
using SaveAuctionFn = bool (*)(IXMLDOMNode*);
using LoadAuctionFn = bool (*)(IXMLDOMNode*);
using GetAuctionNameFn = void (*)(char*, std::uint32_t*);
using GetAuctionResultsFn = std::uint32_t (*)(IXMLDOMNode*, IXMLDOMNode*, std::uint32_t, std::uint32_t);
using GetLotURLFn = bool (*)(IXMLDOMNode*, char*, std::uint32_t*);
