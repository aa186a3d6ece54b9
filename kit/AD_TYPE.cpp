/*
 * Maps an advert kind to a string literal spelled like its enumerator, with "open" as the answer
 * for a value outside the enumeration.
 */
#include "kit/AD_TYPE.h"

const char* AD_TYPEName(AD_TYPE type) {
    switch (type) {
        case AD_TYPE::open:
            return "open";
        case AD_TYPE::resume:
            return "resume";
        case AD_TYPE::banner:
            return "banner";
        case AD_TYPE::inter:
            return "inter";
        case AD_TYPE::reward:
            return "reward";
        case AD_TYPE::mrec:
            return "mrec";
        case AD_TYPE::native:
            return "native";
    }
    return "open";
}
