<?xml version="1.0"?>
<Formats>
<Format kind="M" nr="1" symbolnr="1" argnr="0"/>
<Format kind="R" nr="2" symbolnr="1" argnr="2" leftargnr="1"/>
</Formats>
