#!/bin/bash
# The packages as a maintainer signs them (TOLVANE_SIGN_CERT,
# TOLVANE_SIGN_KEY), with a certificate made here for the test:
#  - pack.cmake signs the program before packing it and the installer
#    after; osslsigncode verifies both against that certificate, and the
#    program in the zip and in the installer is the signed one;
#  - the signature is all that signing adds: taken out again, the program
#    is the unsigned one byte for byte;
#  - the signed program walks the whole road under Wine (whole_road.sh).
# Usage: signed_road.sh <pack settings> <pack.cmake> <win_probe.exe> <artifact folder>
set -uo pipefail
settings=$1
pack=$2
probe_exe=$3
artifacts=$4
source "$(dirname "$0")/../../packaging/checks.sh"

openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Tolvane test signer" -days 2 \
  -addext extendedKeyUsage=codeSigning -keyout "$scratch/key.pem" -out "$scratch/cert.pem" 2>"$scratch/openssl.log" ||
  { cat "$scratch/openssl.log"; exit 1; }

# pack_into FOLDER [VAR=VALUE...]: the packages of the build, made into FOLDER
# with the environment given.
pack_into() {
  local folder=$1
  shift
  mkdir -p "$folder"
  env "$@" cmake -DSETTINGS="$settings" -DSTAGE="$folder/Tolvane" -DMSI="$folder/Tolvane.msi" -DZIP="$folder/Tolvane.zip" \
    -P "$pack" >"$folder.log" 2>&1 || { cat "$folder.log"; fail "pack.cmake failed in $folder"; return 1; }
}
pack_into "$scratch/unsigned" -u TOLVANE_SIGN_CERT -u TOLVANE_SIGN_KEY || exit 1
pack_into "$scratch/signed" TOLVANE_SIGN_CERT="$scratch/cert.pem" TOLVANE_SIGN_KEY="$scratch/key.pem" || exit 1
signed="$scratch/signed/Tolvane"

for file in "$signed/Tolvane.exe" "$scratch/signed/Tolvane.msi"; do
  osslsigncode verify -CAfile "$scratch/cert.pem" -in "$file" >"$scratch/verify.log" 2>&1 ||
    fail "osslsigncode does not verify $(basename "$file"): $(cat "$scratch/verify.log")"
  grep -q "Signature verification: ok" "$scratch/verify.log" || fail "no verified signature on $(basename "$file")"
  grep -q "Tolvane test signer" "$scratch/verify.log" || fail "$(basename "$file") is not signed by the test's certificate"
done
unzip -p "$scratch/signed/Tolvane.zip" Tolvane/Tolvane.exe | cmp -s - "$signed/Tolvane.exe" ||
  fail "the zip holds a program other than the signed one"
mkdir "$scratch/extracted"
(cd "$scratch/extracted" && msiextract "$scratch/signed/Tolvane.msi" >/dev/null) || fail "msiextract cannot read the signed installer"
cmp -s "$(find "$scratch/extracted" -name Tolvane.exe)" "$signed/Tolvane.exe" ||
  fail "the installer holds a program other than the signed one"
osslsigncode remove-signature -in "$signed/Tolvane.exe" -out "$scratch/unsigned-again.exe" >/dev/null 2>&1
cmp "$scratch/unsigned-again.exe" "$scratch/unsigned/Tolvane/Tolvane.exe" ||
  fail "without its signature the signed program is not the unsigned one"
(cd "$scratch/signed" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not match the signed packages"

bash "$(dirname "$0")/whole_road.sh" "$signed/Tolvane.exe" "$probe_exe" "$artifacts" || fail "the signed program failed the whole road"
finish PASS
