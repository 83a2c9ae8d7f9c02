-- The yearly village survey. A village code is block (2) and village (3); a habitation code begins with the block too.
-- The indexes hold the rows in the order in which the compilation sums them.

-- One row per village and year, with its habitations: all, and those with primary and upper primary schooling.
CREATE TABLE IF NOT EXISTS Tavo2k_Vilmaster (
    VilCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    Cl_Code TEXT,
    No_Habtn INTEGER, Hab_PR INTEGER, Hab_UPR INTEGER,
    PRIMARY KEY (Ac_Year, VilCode)
) /*sqlite STRICT, WITHOUT ROWID*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Vilmaster_Block ON Tavo2k_Vilmaster
    (Ac_Year, substr(VilCode, 1, 2), VilCode, No_Habtn, Hab_PR, Hab_UPR);

-- Recognised and unrecognised institutions of each kind.
CREATE TABLE IF NOT EXISTS Tavo2k_Vilinst (
    VilCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    PRI_REC INTEGER, PRI_UREC INTEGER, UPRI_REC INTEGER, UPRI_UREC INTEGER,
    PUP_REC INTEGER, PUP_UREC INTEGER, PUPSCH_REC INTEGER, PUPSCH_UREC INTEGER,
    PUPSEC_REC INTEGER, PUPSEC_UREC INTEGER, SEC_REC INTEGER, SEC_UREC INTEGER,
    SHSEC_REC INTEGER, SHSEC_UREC INTEGER, UPHSEC_REC INTEGER, UPHSEC_UREC INTEGER,
    UPSEC_REC INTEGER, UPSEC_UREC INTEGER, HSEC_REC INTEGER, HSEC_UREC INTEGER
) /*sqlite STRICT*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Vilinst_Block ON Tavo2k_Vilinst (Ac_Year, substr(VilCode, 1, 2));

-- One row per non-formal education centre. Nature 1 to 4; Mgt_Type 1 government, 2 voluntary, 9 no response.
CREATE TABLE IF NOT EXISTS Tavo2k_Vilnfe (
    VilCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    Nature INTEGER, Mgt_Type INTEGER, Enrol_B INTEGER, Enrol_G INTEGER, Tot_TchM INTEGER, Tot_TchF INTEGER
) /*sqlite STRICT*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Vilnfe_Block ON Tavo2k_Vilnfe
    (Ac_Year, substr(VilCode, 1, 2), Nature, VilCode, Mgt_Type, Enrol_B, Enrol_G, Tot_TchM, Tot_TchF);

-- One row per pre-primary facility. Facil_Type 1 to 4.
CREATE TABLE IF NOT EXISTS Tavo2k_Vilppf (
    VilCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    Facil_Type INTEGER, Tot_Boys INTEGER, Tot_Girls INTEGER, Tot_TchM INTEGER, Tot_TchF INTEGER
) /*sqlite STRICT*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Vilppf_Block ON Tavo2k_Vilppf
    (Ac_Year, substr(VilCode, 1, 2), Facil_Type, VilCode, Tot_Boys, Tot_Girls, Tot_TchM, Tot_TchF);

-- The household survey; only rows with HHld_YN 1 count.
CREATE TABLE IF NOT EXISTS Tavo2k_Vilhhld (
    VilCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    HHld_YN INTEGER, ChRec_PR INTEGER, ChRc_UPR INTEGER,
    Tot_BN611 INTEGER, Tot_BN1214 INTEGER, Tot_DB611 INTEGER, Tot_DB1214 INTEGER,
    Tot_DG611 INTEGER, Tot_DG1214 INTEGER, Tot_GN611 INTEGER, Tot_GN1214 INTEGER
) /*sqlite STRICT*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Vilhhld_Block ON Tavo2k_Vilhhld (Ac_Year, substr(VilCode, 1, 2));

-- Children aged 6 to 10 and 11 to 13 per habitation; only rows with CodeId 2 count.
CREATE TABLE IF NOT EXISTS Tavo2k_Population (
    BvhCode TEXT NOT NULL, Ac_Year TEXT NOT NULL,
    CodeId INTEGER, ChkBit INTEGER,
    Tot610B INTEGER, Tot610G INTEGER, Tot1113B INTEGER, Tot1113G INTEGER,
    SC610B INTEGER, SC610G INTEGER, SC1113B INTEGER, SC1113G INTEGER,
    ST610B INTEGER, ST610G INTEGER, ST1113B INTEGER, ST1113G INTEGER,
    OBC610B INTEGER, OBC610G INTEGER, OBC1113B INTEGER, OBC1113G INTEGER,
    GEN610B INTEGER, GEN610G INTEGER, GEN1113B INTEGER, GEN1113G INTEGER
) /*sqlite STRICT*/;
CREATE INDEX IF NOT EXISTS Tavo2k_Population_Block ON Tavo2k_Population (Ac_Year, substr(BvhCode, 1, 2));
